#pragma once
#if defined(_WIN32)
#  if defined(STRATUM_BUILD)
#    define STRATUM_API __declspec(dllexport)
#  else
#    define STRATUM_API __declspec(dllimport)
#  endif
#else
#  define STRATUM_API __attribute__((visibility("default")))
#endif
