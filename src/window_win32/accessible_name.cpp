#include "window_win32/accessible_name.h"

#include <initguid.h>  // defines the accessibility GUIDs that oleacc.h declares
#include <oleacc.h>

#include <stdexcept>
#include <system_error>

namespace adif2tabulon {

namespace {

// UI Automation's LiveSetting property and its "polite" value, which the annotation service
// passes on to the newer reader interface.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr int kPolite = 1;

// Sets one annotation of `control` through the annotation service. A system without the service
// (Wine has none) leaves the control as it is rather than the window unstarted.
template <typename Setting>
void Annotate(HWND control, Setting annotate, const char* failure) {
  IAccPropServices* annotations = nullptr;
  HRESULT result = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&annotations));
  if (result == REGDB_E_CLASSNOTREG || result == E_NOTIMPL) return;
  if (SUCCEEDED(result)) {
    result = annotate(*annotations, control);
    annotations->Release();
    if (result == E_NOTIMPL) return;
  }
  if (FAILED(result)) throw std::system_error(result, std::system_category(), failure);
}

}  // namespace

void NameForScreenReaders(HWND control, const std::wstring& name) {
  Annotate(
      control,
      [&](IAccPropServices& annotations, HWND box) {
        return annotations.SetHwndPropStr(box, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                          PROPID_ACC_NAME, name.c_str());
      },
      "A box could not be named");
}

void MakeLiveRegion(HWND control) {
  Annotate(
      control,
      [](IAccPropServices& annotations, HWND box) {
        VARIANT polite;
        VariantInit(&polite);
        polite.vt = VT_I4;
        polite.lVal = kPolite;
        return annotations.SetHwndProp(box, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                       kLiveSettingProperty, polite);
      },
      "The status line could not be made heard");
}

void AnnounceChange(HWND control) {
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace adif2tabulon
