// Export macro of the library.
#pragma once
#if defined(_WIN32)
#  if defined(TESSEL_BUILD)
#    define TESSEL_API __declspec(dllexport)
#  else
#    define TESSEL_API __declspec(dllimport)
#  endif
#else
#  define TESSEL_API __attribute__((visibility("default")))
#endif

// An explicit instantiation that the library compiles once, as its users declare it:
//   TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_ARRAY_S<T, T>)
// GCC on Windows exports no inline member function from a DLL, and these templates' members are all
// inline: there a user instantiates what it uses itself, or it would link to functions nobody exports.
#if defined(_WIN32) && !defined(TESSEL_BUILD)
#  define TESSEL_EXTERN_TEMPLATE(...)
#else
#  define TESSEL_EXTERN_TEMPLATE(...) extern template __VA_ARGS__;
#endif
