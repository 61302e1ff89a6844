// The tumbletop program's entry point. Depends on host/glfw_game.h.
#include "host/glfw_game.h"

int main(int argc, char** argv) {
    KoVesperGame::Main(argc, const_cast<const char**>(argv));
    return 0;
}
