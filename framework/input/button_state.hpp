#pragma once

namespace fw {

// Whether a key or button went down or came up.
enum class ButtonState { Pressed, Released };

}  // namespace fw
