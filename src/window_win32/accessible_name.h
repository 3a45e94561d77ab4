#pragma once

#include <windows.h>

#include <string>

namespace adif2tabulon {

// Gives `control` the name screen readers say for it, through the system's accessibility
// annotations, which both the older and the newer reader interfaces consult. A system without
// the annotation service (Wine has none) leaves the box unnamed rather than the window unstarted.
void NameForScreenReaders(HWND control, const std::wstring& name);

// Makes `control` a polite live region: screen readers read out each change AnnounceChange tells
// them of, wherever the focus is, once they are done with what they are saying.
void MakeLiveRegion(HWND control);
void AnnounceChange(HWND control);

}  // namespace adif2tabulon
