/*
 * Ties COM's initialisation of the calling thread to this object's lifetime, and undoes it only if
 * this object's call succeeded.
 */
#include "runner/win32/com_apartment.h"

#include <objbase.h>

namespace voltaro::win32 {

ComApartment::ComApartment()
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialised_) CoUninitialize();
}

}  // namespace voltaro::win32
