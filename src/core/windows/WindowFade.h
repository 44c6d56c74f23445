#pragma once
// The fade with which a closing window disappears, while the fade option is on.

class QWidget;

namespace WindowFade {

// When WindowAnimationPref is on and the window is shown in its normal state (neither
// minimized nor maximized), fades it out over AnimationSpeedPref milliseconds and hides
// it; otherwise does nothing. It returns when the fade is over; meanwhile pending events
// other than the user's input run, so that the desktop can show the fade. The window's
// opacity is restored once it is hidden, so that it shows whole when it opens again.
// Called as the last step of a window's closing, while the window is still shown; the
// window closes whether or not the desktop can show a window's opacity.
void FadeOutWindow(QWidget* frm);

} // namespace WindowFade
