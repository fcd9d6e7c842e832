#pragma once

// For the two implementations of the file layer (files.cpp, files_win32.cpp): the process-wide
// switch of setFlushToDisk and the count of flushCount.
namespace voltaro::files::detail {

// True when a flush is to be done now (flushing is on); the flush is then counted.
bool flushNow();

}  // namespace voltaro::files::detail
