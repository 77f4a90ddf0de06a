// The word tests' TestHost, compiled into the games' test support (the games link no word module).
#include "words/support/TestHost.cpp"
