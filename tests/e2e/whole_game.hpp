#pragma once

#include <gtest/gtest.h>

#include "framework/app/app.hpp"
#include "tests/support/working_folder.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/player.hpp"

namespace game::test_support {

// The whole game, headless, in a working folder of its own, started and standing on the
// main menu, with a player at it.
class WholeGame : public ::testing::Test {
protected:
    WholeGame() {
        assemble_headless(app);
        player.frame();
        player.settle();
    }

    WorkingFolder folder;
    fw::App app;
    Player player{app};
};

}  // namespace game::test_support
