// The word tests' WordFixture, compiled into the games' test support (the games link no word module).
#include "words/support/WordFixture.cpp"
