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
// GCC on Windows imports no inline member function from a DLL, and these templates' members are all
// inline: there a user instantiates what it uses itself.
#if defined(_WIN32) && !defined(TESSEL_BUILD)
#  define TESSEL_EXTERN_TEMPLATE(...)
#else
#  define TESSEL_EXTERN_TEMPLATE(...) extern template __VA_ARGS__;
#endif

// An inline member exported with its class. GCC compiles it wherever its class is seen and, on
// Windows, exports it only through TESSEL_EXPORT_MEMBER.
// A class template whose instances over exported classes are exported (on Windows, where the members
// are inline, through the list of the instances' members written at link time: cmake/windows.cmake).
#if defined(_WIN32)
#  define TESSEL_TEMPLATE_API
#else
#  define TESSEL_TEMPLATE_API __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
#  define TESSEL_INLINE_API [[gnu::used]]
#else
#  define TESSEL_INLINE_API [[gnu::used, gnu::visibility("default")]]
#endif

#if defined(_WIN32) && defined(TESSEL_BUILD)
#include <cstddef>
namespace tessel::exports {
// A linker directive exporting the member of a class at namespace scope, by its mangled name:
// "_Z" + kind + length + class + rest, kind being "N" for a member, "NK" for a const one and "ZN" for a
// static of a member function.
struct Name {
    const char* kind;
    const char* className;
    const char* rest;
    bool data;
    bool wanted;
};
constexpr size_t Length(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}
constexpr size_t Digits(size_t n) { return n < 10 ? 1 : 1 + Digits(n / 10); }
constexpr size_t DirectiveLength(Name n) {
    if (!n.wanted) return 1;
    const size_t length = Length(n.className);
    return Length(" -export:_Z") + Length(n.kind) + Digits(length) + length + Length(n.rest) + (n.data ? 5 : 0);
}
template <size_t N>
struct Directive {
    char text[N];
    constexpr explicit Directive(Name n) : text{} {
        size_t at = 0;
        auto put = [&](const char* s) {
            for (size_t i = 0; s[i]; ++i) text[at++] = s[i];
        };
        if (!n.wanted) {
            text[at++] = ' ';
            return;
        }
        const size_t length = Length(n.className);
        char digits[24] = {};
        for (size_t i = Digits(length), v = length; i-- > 0; v /= 10) digits[i] = char('0' + v % 10);
        put(" -export:_Z");
        put(n.kind);
        put(digits);
        put(n.className);
        put(n.rest);
        if (n.data) put(",data");
    }
};
}  // namespace tessel::exports
#  define TESSEL_EXPORT_CAT2(a, b) a##b
#  define TESSEL_EXPORT_CAT(a, b) TESSEL_EXPORT_CAT2(a, b)
#  define TESSEL_EXPORT_MEMBER_IF(wanted, Class, kind, rest, data)                                        \
    [[gnu::used, gnu::section(".drectve")]] static constexpr auto TESSEL_EXPORT_CAT(kExport_, __COUNTER__) = \
        ::tessel::exports::Directive<::tessel::exports::DirectiveLength({kind, #Class, rest, data, wanted})>(  \
            {kind, #Class, rest, data, wanted});
#  define TESSEL_EXPORT_MEMBER(Class, kind, rest, data) TESSEL_EXPORT_MEMBER_IF(true, Class, kind, rest, data)
#endif
