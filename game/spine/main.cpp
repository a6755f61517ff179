// The game program.

#include "game/spine/Program.h"

int main(int argc, char** argv) {
    return Vantor::Velk::ProgramMain(argc, argv);
}
