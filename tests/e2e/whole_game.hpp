#pragma once

#include "tests/game/game_app.hpp"
#include "tests/support/player.hpp"

namespace game::test_support {

// The whole game, headless, in a working folder of its own, started and standing on the
// main menu, with a player at it.
class WholeGame : public GameApp {
protected:
    WholeGame() {
        player.frame();
        player.settle();
    }

    Player player{app};
};

}  // namespace game::test_support
