// std::bit_cast for Emscripten releases whose C++ library predates it (Debian's 3.1.6); the
// compiler's builtin does the work, as the library's own definition does where it exists.
// The web build includes this file before every C++ source (cmake/WebBuild.cmake); it
// defines nothing where the library already has std::bit_cast.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

} // namespace std
#endif
