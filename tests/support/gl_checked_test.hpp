#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace fw::test_support {

// The GL errors raised since the last look, which clears them.
inline std::vector<GLenum> take_gl_errors() {
    std::vector<GLenum> errors;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) errors.push_back(error);
    return errors;
}

// A test on a GL context, which fails if any GL call raised an error while it ran. Its
// context must still be current when the test ends.
class GlCheckedTest : public ::testing::Test {
protected:
    void TearDown() override {
        const std::vector<GLenum> errors = take_gl_errors();
        EXPECT_TRUE(errors.empty()) << errors.size() << " GL error(s), the first 0x" << std::hex
                                    << (errors.empty() ? 0u : errors.front());
    }
};

}  // namespace fw::test_support
