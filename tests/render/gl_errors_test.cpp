#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/render/render_app.hpp"
#include "tests/support/gl_checked_test.hpp"

namespace fw::render_test {
namespace {

#ifdef NDEBUG
constexpr bool debug_build = false;
#else
constexpr bool debug_build = true;
#endif

using GlErrors = RenderApp;

// Debug and sanitizer builds print a GL error as the call raises it; in every build the
// render and window tests fail on one, as seen at their end.
TEST_F(GlErrors, ArePrintedAsTheyHappenInDebugBuildsAndSeenByTheTests) {
    frame();
    testing::internal::CaptureStderr();
    glBindTexture(GL_TEXTURE_2D, 0x7fffffff);  // a name never made: an invalid operation
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_THAT(test_support::take_gl_errors(), testing::ElementsAre(GLenum{GL_INVALID_OPERATION}));
    if (debug_build) {
        EXPECT_THAT(printed, testing::MatchesRegex("OpenGL error: [^\n]+\n"));
    } else {
        EXPECT_EQ(printed, "");
    }
}

}  // namespace
}  // namespace fw::render_test
