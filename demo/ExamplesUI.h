#pragma once
// The pointer claim the demonstration rigs share: a drag that starts over the scene belongs to one rig
// until the button is released, a drag that starts over an interface element belongs to none, and an open
// help overlay blocks every claim. The claim is two process-wide flags, so every rig in every scene sees
// the same state; a holder that goes away mid-drag must give the claim back (ReleaseClaim), or no rig
// would ever rotate again.

class ExamplesUI {
public:
    // Some rig holds the claim.
    static inline bool UIClicked = false;
    // A help overlay is open: no claim is granted.
    static inline bool UIHelpOverlay = false;

    // Whether the caller may use this frame's drag of the mouse button (0 primary, 1 secondary,
    // 2 middle). The caller keeps its own flag, UILockInstigator, set while it holds the claim.
    static bool CheckGUI(int mouseButtonIndex, bool& UILockInstigator);
    // Gives the claim back if the caller holds it (a holder disabled or destroyed while the button is
    // down); otherwise does nothing.
    static void ReleaseClaim(bool& UILockInstigator);
};
