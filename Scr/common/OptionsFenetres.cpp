/*
 * Holds one provider function and calls it at each read, so changed settings are seen; without
 * one, the struct's defaults apply.
 */
#include "common/OptionsFenetres.h"

namespace {
std::function<TOptionsFenetres()>& optProvider() {
    static std::function<TOptionsFenetres()> provider;
    return provider;
}
} // namespace

void SetOptionsFenetresProvider(std::function<TOptionsFenetres()> provider) {
    optProvider() = std::move(provider);
}

TOptionsFenetres OptionsFenetres() {
    return optProvider() ? optProvider()() : TOptionsFenetres{};
}
