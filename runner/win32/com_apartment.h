#pragma once

namespace voltaro::win32 {

// COM for the main thread as a single-threaded apartment, for as long as the object lives:
// the thread of the window and its message loop.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // Whether COM is initialised by this object (and so will be uninitialised by it).
  bool initialised() const { return initialised_; }

 private:
  bool initialised_;
};

}  // namespace voltaro::win32
