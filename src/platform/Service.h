#pragma once

// The operating system reaches the portable program only through small interfaces. Each platform
// layer installs one implementation of every interface at start-up (tests install fakes), and the
// portable code asks for it with Service<Interface>::get().
template <class Interface>
class Service {
public:
    static Interface& get() { return *slot(); }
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
class ScopedService {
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
