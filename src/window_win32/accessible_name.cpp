#include "window_win32/accessible_name.h"

#include <initguid.h>  // defines the accessibility GUIDs that oleacc.h declares
#include <oleacc.h>

#include <stdexcept>
#include <system_error>

namespace adif2tabulon {

void NameForScreenReaders(HWND control, const std::wstring& name) {
  IAccPropServices* annotations = nullptr;
  HRESULT result = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&annotations));
  if (result == REGDB_E_CLASSNOTREG || result == E_NOTIMPL) return;
  if (SUCCEEDED(result)) {
    result = annotations->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         PROPID_ACC_NAME, name.c_str());
    annotations->Release();
    if (result == E_NOTIMPL) return;
  }
  if (FAILED(result)) {
    throw std::system_error(result, std::system_category(), "A box could not be named");
  }
}

}  // namespace adif2tabulon
