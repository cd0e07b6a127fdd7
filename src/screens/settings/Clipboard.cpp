/*
 * Routes clipboard text to the installed backend, or to a string in memory where the backend has
 * no function for the call.
 */
#include "screens/settings/Clipboard.h"

#include <utility>

namespace rf {

namespace {

// Created on first use, so it exists whenever Install, Set or Get is called.
Clipboard::Backend& Installed() {
    static Clipboard::Backend backend;
    return backend;
}

std::string& InMemory() {
    static std::string text;
    return text;
}

}  // namespace

void Clipboard::Install(Backend backend) {
    Installed() = std::move(backend);
}

void Clipboard::Set(const std::string& text) {
    if (Installed().set)
        Installed().set(text);
    else
        InMemory() = text;
}

std::string Clipboard::Get() {
    return Installed().get ? Installed().get() : InMemory();
}

}  // namespace rf
