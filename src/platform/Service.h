#pragma once

#include <string_view>

// Stops the program: a service was asked for that no platform installed. In debug builds this is
// a failed assertion, in release builds an abort; both first print the interface's name.
[[noreturn]] void serviceMissing(std::string_view interfaceName);

// The name of a type as the compiler spells it, for messages.
template <class Type>
constexpr std::string_view typeName()
{
#if defined(__clang__) || defined(__GNUC__)
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "Type = ";
    constexpr auto start = signature.find(marker) + marker.size();
    constexpr auto end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
#elif defined(_MSC_VER)
    constexpr std::string_view signature = __FUNCSIG__;
    constexpr std::string_view marker = "typeName<";
    constexpr auto start = signature.find(marker) + marker.size();
    constexpr auto end = signature.rfind(">(");
    std::string_view name = signature.substr(start, end - start);
    for (std::string_view prefix : {"class ", "struct "})
        if (name.starts_with(prefix))
            name.remove_prefix(prefix.size());
    return name;
#else
    return "(unnamed interface)";
#endif
}

// The operating system reaches the portable program only through small interfaces. Each platform
// layer installs one implementation of every interface at start-up (tests install fakes), and the
// portable code asks for it with Service<Interface>::get(). Code that can run without one asks
// installed() first; get() on a service nobody installed is a programming error and stops the
// program with the interface's name.
template <class Interface>
class Service
{
public:
    static Interface& get()
    {
        Interface* current = slot();
        if (current == nullptr)
            serviceMissing(typeName<Interface>());
        return *current;
    }
    static bool installed() { return slot() != nullptr; }
    static void install(Interface* implementation) { slot() = implementation; }

private:
    static Interface*& slot()
    {
        static Interface* current = nullptr;
        return current;
    }
};

// Installs an implementation for the lifetime of a scope and puts the previous one back afterwards.
template <class Interface>
class ScopedService
{
public:
    explicit ScopedService(Interface& implementation) : previous(installedOrNull())
    {
        Service<Interface>::install(&implementation);
    }
    ~ScopedService() { Service<Interface>::install(previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    static Interface* installedOrNull()
    {
        return Service<Interface>::installed() ? &Service<Interface>::get() : nullptr;
    }
    Interface* previous;
};
