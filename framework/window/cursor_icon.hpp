#pragma once

namespace fw {

// The shapes the cursor takes over the window.
enum class CursorIcon { Default, Pointer, Grabbing };

}  // namespace fw
