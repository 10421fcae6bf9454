#pragma once
// A shared library opened when it is first needed rather than by the loader at start, with a
// symbol scope of its own (RTLD_LOCAL). Opening the window binds the GL driver's symbols, and every
// one of them is looked up through the global scope library by library: each library kept out of
// it (with the ones it brings) makes the window open sooner. A library that cannot be opened is one
// log line; its users do without it.

#include <initializer_list>
#include <string>

namespace pinrova {

class SharedLibrary {
 public:
  // Tries each file name in turn ("libcurl.so.4", …). Stays loaded for the process's life:
  // unloading a library whose threads or exit handlers may still run is not worth its memory.
  SharedLibrary(const char* purpose, std::initializer_list<const char*> fileNames);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool isOpen() const { return handle_ != nullptr; }

  // Sets `out` to the function `name`; false (with a log line, once a library) when it is missing.
  template <typename Function>
  bool bind(Function*& out, const char* name) {
    out = reinterpret_cast<Function*>(symbol(name));
    return out != nullptr;
  }

 private:
  void* symbol(const char* name);

  std::string purpose_;
  void* handle_ = nullptr;
  bool reportedMissing_ = false;
};

// A table of a library's functions, made the first time it is asked for and kept: `bindAll(library,
// table)` fills it and says whether everything was there. Null, now and later, when the library
// cannot be opened or lacks a function. Each Api type is opened from one place: the table is kept
// per Api and binder.
template <typename Api, typename BindAll>
const Api* openLibraryOnce(const char* purpose, std::initializer_list<const char*> fileNames, BindAll bindAll) {
  static const Api* const api = [&]() -> const Api* {
    static SharedLibrary library(purpose, fileNames);
    static Api table;
    return library.isOpen() && bindAll(library, table) ? &table : nullptr;
  }();
  return api;
}

}  // namespace pinrova
