#pragma once

namespace game::test_support {

// Lets this process's X requests about a window that has just gone fail quietly: a program
// starting or ending makes and drops windows of its own (SDL probes its GL on a throwaway
// one) between the listing of the top-level windows and the reading of their titles, and
// Xlib's own handler would end the process for that.
void tolerate_vanished_windows();

}  // namespace game::test_support
