#pragma once
// The utilities interface of a client.

#include <string>

namespace Platform::Steam {

class Client;

class Utils {
public:
    explicit Utils(Client& client) : m_client(client) {}

    // The language of the platform client's interface, in its own lower-case English name
    // ("english", "japanese", ...).
    std::string GetUiLanguage() const;

private:
    Client& m_client;
};

} // namespace Platform::Steam
