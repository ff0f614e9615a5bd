// Export macro of the host framework stand-in.
#pragma once

#if defined(_WIN32)
#  if defined(ZTVEXP_BUILD)
#    define ZTVEXP_API __declspec(dllexport)
#  else
#    define ZTVEXP_API __declspec(dllimport)
#  endif
#else
#  define ZTVEXP_API __attribute__((visibility("default")))
#endif
