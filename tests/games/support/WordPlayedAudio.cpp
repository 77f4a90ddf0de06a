// The word tests' PlayedAudio, compiled into the games' test support (the games link no word module).
#include "words/support/PlayedAudio.cpp"
