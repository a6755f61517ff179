#include "tools/fakeserver/FakeGameServer.h"

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Velk::Tools {

// A key and its certificate.
struct FakeServerCertificate {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    ~FakeServerCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

namespace {

// Paths of the plain and test endpoints; every other path is enciphered.
bool FakeIsPlain(const std::string& endpoint) {
    return endpoint == "test" || endpoint == "url/get/game/server" || endpoint == "request/get/data" ||
           endpoint == "debug/error";
}

bool FakeIsTest(const std::string& endpoint) {
    return endpoint == "encrypt" || endpoint == "decrypt";
}

const char* FakeReason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

int FakeHex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Form decoding: "+" is a space, "%XX" a byte.
std::string FakeFormDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && FakeHex(text[i + 1]) >= 0 && FakeHex(text[i + 2]) >= 0) {
            out += static_cast<char>(FakeHex(text[i + 1]) * 16 + FakeHex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::map<std::string, std::string> FakeParseForm(const std::string& body) {
    std::map<std::string, std::string> form;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                form[FakeFormDecode(pair)] = "";
            } else {
                form[FakeFormDecode(pair.substr(0, equals))] = FakeFormDecode(pair.substr(equals + 1));
            }
        }
        start = end + 1;
    }
    return form;
}

bool FakeParseParams(const std::string& json, std::map<std::string, std::string>* out) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            return false;
        }
        (*out)[std::string(it->name.GetString(), it->name.GetStringLength())] =
            std::string(it->value.GetString(), it->value.GetStringLength());
    }
    return true;
}

std::string FakeJsonString(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

std::string FakeRandomBytes(size_t count) {
    CryptoPP::AutoSeededRandomPool random;
    std::string bytes(count, '\0');
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    return bytes;
}

// A byte stream over a plain or TLS connection.
class FakeConnection {
public:
    FakeConnection(int socket, SSL* ssl) : m_socket(socket), m_ssl(ssl) {}
    ~FakeConnection() {
        if (m_ssl != nullptr) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
    }
    int Read(char* buffer, int size) {
        if (m_ssl != nullptr) {
            return SSL_read(m_ssl, buffer, size);
        }
        return static_cast<int>(::recv(m_socket, buffer, static_cast<size_t>(size), 0));
    }
    bool Write(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const size_t chunk = std::min<size_t>(bytes.size() - sent, 1 << 16);
            int written = 0;
            if (m_ssl != nullptr) {
                written = SSL_write(m_ssl, bytes.data() + sent, static_cast<int>(chunk));
            } else {
                written = static_cast<int>(::send(m_socket, bytes.data() + sent, chunk, MSG_NOSIGNAL));
            }
            if (written <= 0) {
                return false;
            }
            sent += static_cast<size_t>(written);
        }
        return true;
    }

private:
    int m_socket;
    SSL* m_ssl;
};

void FakeMakeCertificate(FakeServerCertificate* out, const std::string& address) {
    out->key = EVP_EC_gen("P-256");
    if (out->key == nullptr) {
        throw std::runtime_error("fake server: key generation failed");
    }
    out->certificate = X509_new();
    X509* cert = out->certificate;
    X509_set_version(cert, 2);
    const std::string serial = FakeRandomBytes(8);
    BIGNUM* number = BN_bin2bn(reinterpret_cast<const unsigned char*>(serial.data()), 8, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, out->key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(address.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const std::string altName = "IP:" + address;
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_alt_name, altName.c_str()},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr) {
            throw std::runtime_error("fake server: certificate extension failed");
        }
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(cert, out->key, EVP_sha256()) == 0) {
        throw std::runtime_error("fake server: certificate signing failed");
    }
}

void FakeWritePem(const std::filesystem::path& path, X509* certificate) {
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("fake server: cannot write " + path.string());
    }
    PEM_write_X509(file, certificate);
    std::fclose(file);
}

} // namespace

struct FakeGameServer::State {
    Security security = Security::Plain;
    int listener = -1;
    uint16_t port = 0;
    SSL_CTX* context = nullptr;
    FakeServerCertificate served;
    FakeServerCertificate other;
    std::string rootsFile;
    std::thread thread;
    std::atomic<bool> stop{false};

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<FakeServerReply> script;
    std::vector<FakeServerRequest> requests;
    size_t connections = 0;
    bool requireRequestId = false;
    std::string key;
    std::string iv;
    std::string requestId;
    std::string saveDataId = "SAVE-DATA-0001";
    int64_t serverTime = 1700000000;

    std::string Base() const {
        return std::string(security == Security::Plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port) +
               "/";
    }

    // Sleeps unless the server stops first; false when stopping.
    bool Wait(int milliseconds) {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stop.load(); });
    }

    void Serve();
    void Handle(FakeConnection& connection);
    std::string MakeEnvelope(const FakeServerRequest& request, FakeServerReply& reply, bool* rejected);
};

void FakeGameServer::State::Serve() {
    while (!stop.load()) {
        pollfd entry{listener, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0) {
            continue;
        }
        const int socket = ::accept(listener, nullptr, nullptr);
        if (socket < 0) {
            continue;
        }
        SSL* ssl = nullptr;
        if (context != nullptr) {
            ssl = SSL_new(context);
            SSL_set_fd(ssl, socket);
            if (SSL_accept(ssl) <= 0) {
                ERR_clear_error();
                SSL_free(ssl);
                ::close(socket);
                continue;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++connections;
        }
        FakeConnection connection(socket, ssl);
        Handle(connection);
    }
}

std::string FakeGameServer::State::MakeEnvelope(const FakeServerRequest& request, FakeServerReply& reply,
                                                bool* rejected) {
    // Members of the default envelope, as JSON texts in order.
    std::vector<std::pair<std::string, std::string>> members = {
        {"result", "\"true\""}, {"server_time", std::to_string(serverTime)}, {"data", "{}"}};
    const std::string& endpoint = request.endpoint;
    if (!FakeIsPlain(endpoint) && !FakeIsTest(endpoint) && requireRequestId &&
        (request.form.count("request_id") == 0 || request.form.at("request_id") != requestId)) {
        *rejected = true;
        members = {{"result", "\"false\""}, {"error", "\"REQUEST_ID_IS_INVALID\""}};
    } else if (!FakeIsPlain(endpoint) && !request.paramReadable) {
        *rejected = true;
        members = {{"result", "\"false\""}, {"error", "\"REQUEST_ID_IS_INVALID\""}};
    } else if (endpoint == "url/get/game/server") {
        members[2].second = "{\"GameServer\":{\"url\":" + FakeJsonString(Base() + "game/") + "}}";
    } else if (endpoint == "request/get/data") {
        if (!reply.issueKey) {
            reply.issueKey = FakeRandomBytes(16);
        }
        if (!reply.issueIv) {
            reply.issueIv = FakeRandomBytes(16);
        }
        if (!reply.issueRequestId) {
            reply.issueRequestId = "rid-" + std::to_string(requests.size());
        }
    } else if (endpoint == "user/register" || endpoint == "user/get/save_data_id") {
        members[2].second = "{\"SaveDataId\":{\"save_data_id\":" + FakeJsonString(saveDataId) + "}}";
    }
    if (reply.issueKey) {
        members.push_back({"key", FakeJsonString(Base64Url(*reply.issueKey))});
    }
    if (reply.issueIv) {
        members.push_back({"iv", FakeJsonString(Base64Url(*reply.issueIv))});
    }
    if (reply.issueRequestId) {
        members.push_back({"request_id", FakeJsonString(*reply.issueRequestId)});
    }
    for (const auto& [name, value] : reply.members) {
        auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
        if (it != members.end()) {
            it->second = value;
        } else {
            members.push_back({name, value});
        }
    }
    std::string text = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        text += (i == 0 ? "" : ",") + FakeJsonString(members[i].first) + ":" + members[i].second;
    }
    return text + "}";
}

void FakeGameServer::State::Handle(FakeConnection& connection) {
    std::string input;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = input.find("\r\n\r\n")) == std::string::npos) {
        const int count = connection.Read(buffer, sizeof(buffer));
        if (count <= 0 || input.size() > (1u << 20)) {
            return;
        }
        input.append(buffer, static_cast<size_t>(count));
    }
    FakeServerRequest request;
    const std::string head = input.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    size_t contentLength = 0;
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            request.headers[name] = value;
            if (name == "content-length") {
                contentLength = static_cast<size_t>(std::stoull(value));
            }
        }
        lineEnd = next;
    }
    request.body = input.substr(headerEnd + 4);
    while (request.body.size() < contentLength) {
        const int count = connection.Read(buffer, sizeof(buffer));
        if (count <= 0) {
            return;
        }
        request.body.append(buffer, static_cast<size_t>(count));
    }
    request.endpoint = request.path.substr(request.path.empty() ? 0 : 1);
    if (request.endpoint.rfind("game/", 0) == 0) {
        request.endpoint = request.endpoint.substr(5);
    }
    request.form = FakeParseForm(request.body);

    FakeServerReply reply;
    std::string key;
    std::string iv;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!script.empty()) {
            reply = std::move(script.front());
            script.pop_front();
        }
        key = this->key;
        iv = this->iv;
    }
    auto param = request.form.find("param");
    if (param != request.form.end()) {
        const std::string& value = param->second;
        if (!value.empty() && value[0] == '{') {
            request.paramReadable = FakeParseParams(value, &request.params);
        } else {
            request.paramEnciphered = true;
            if (!key.empty()) {
                if (std::optional<std::string> clear = Decipher(value, key, iv)) {
                    request.paramReadable = FakeParseParams(*clear, &request.params);
                }
            }
        }
    }

    std::string body;
    bool rejected = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(request);
        if (reply.rawBody) {
            body = *reply.rawBody;
        } else {
            const std::string envelope = reply.envelope ? *reply.envelope : MakeEnvelope(request, reply, &rejected);
            bool encipher = false;
            if (reply.cipher == FakeServerReply::Cipher::Enciphered) {
                encipher = true;
            } else if (reply.cipher == FakeServerReply::Cipher::Auto) {
                encipher = !rejected && !FakeIsPlain(request.endpoint) && !key.empty();
            }
            body = encipher ? Encipher(envelope, key, iv) : envelope;
        }
        if (reply.issueKey) {
            this->key = *reply.issueKey;
        }
        if (reply.issueIv) {
            this->iv = *reply.issueIv;
        }
        if (reply.issueRequestId) {
            requestId = *reply.issueRequestId;
        }
    }

    if (reply.delayBeforeHeadersMs > 0 && !Wait(reply.delayBeforeHeadersMs)) {
        return;
    }
    if (reply.closeBeforeStatus) {
        return;
    }
    const std::string headers = "HTTP/1.1 " + std::to_string(reply.status) + " " + FakeReason(reply.status) +
                                "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n";
    if (reply.delayMidBodyMs > 0 || reply.closeMidBody) {
        const size_t half = body.size() / 2;
        if (!connection.Write(headers + body.substr(0, half))) {
            return;
        }
        if (reply.closeMidBody) {
            return;
        }
        if (!Wait(reply.delayMidBodyMs)) {
            return;
        }
        connection.Write(body.substr(half));
        return;
    }
    connection.Write(headers + body);
}

FakeGameServer::FakeGameServer(Security security, const std::filesystem::path& folder)
    : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.security = security;
    // A client that goes away mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    state.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state.listener < 0) {
        throw std::runtime_error("fake server: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(state.listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(state.listener, 16) != 0 ||
        ::getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(state.listener);
        throw std::runtime_error("fake server: cannot listen on 127.0.0.1");
    }
    state.port = ntohs(address.sin_port);

    if (security != Security::Plain) {
        FakeMakeCertificate(&state.served, security == Security::OtherAddressCertificate ? "127.0.0.2" : "127.0.0.1");
        X509* trusted = state.served.certificate;
        if (security == Security::UntrustedCertificate) {
            FakeMakeCertificate(&state.other, "127.0.0.1");
            trusted = state.other.certificate;
        }
        state.rootsFile = (folder / ("fake-server-roots-" + std::to_string(state.port) + ".pem")).string();
        FakeWritePem(state.rootsFile, trusted);
        state.context = SSL_CTX_new(TLS_server_method());
        if (state.context == nullptr || SSL_CTX_use_certificate(state.context, state.served.certificate) != 1 ||
            SSL_CTX_use_PrivateKey(state.context, state.served.key) != 1) {
            ::close(state.listener);
            SSL_CTX_free(state.context);
            throw std::runtime_error("fake server: TLS context failed");
        }
    }
    state.thread = std::thread([&state] { state.Serve(); });
}

FakeGameServer::~FakeGameServer() {
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    m_state->thread.join();
    ::close(m_state->listener);
    SSL_CTX_free(m_state->context);
}

uint16_t FakeGameServer::Port() const {
    return m_state->port;
}

std::string FakeGameServer::BaseUrl() const {
    return m_state->Base();
}

std::string FakeGameServer::HostAndPort() const {
    return "127.0.0.1:" + std::to_string(m_state->port);
}

std::string FakeGameServer::GameServerUrl() const {
    return m_state->Base() + "game/";
}

std::string FakeGameServer::TrustedRootsFile() const {
    return m_state->rootsFile;
}

void FakeGameServer::Script(FakeServerReply reply) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->script.push_back(std::move(reply));
}

void FakeGameServer::SetRequireRequestId(bool require) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->requireRequestId = require;
}

void FakeGameServer::SetSession(const std::string& key, const std::string& iv, const std::string& requestId) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->key = key;
    m_state->iv = iv;
    m_state->requestId = requestId;
}

std::string FakeGameServer::Key() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->key;
}

std::string FakeGameServer::Iv() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->iv;
}

std::string FakeGameServer::RequestId() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->requestId;
}

void FakeGameServer::SetSaveDataId(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->saveDataId = id;
}

std::string FakeGameServer::SaveDataId() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->saveDataId;
}

void FakeGameServer::SetServerTime(int64_t time) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->serverTime = time;
}

std::vector<FakeServerRequest> FakeGameServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->requests;
}

size_t FakeGameServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->requests.size();
}

size_t FakeGameServer::ConnectionCount() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->connections;
}

std::string FakeGameServer::Encipher(const std::string& text, const std::string& key, const std::string& iv) {
    std::string cipher;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes;
    aes.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), 16,
                     reinterpret_cast<const CryptoPP::byte*>(iv.data()), 16);
    CryptoPP::StringSource source(
        text, true,
        new CryptoPP::StreamTransformationFilter(
            aes, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(cipher), true, 72)));
    std::replace(cipher.begin(), cipher.end(), '+', '-');
    std::replace(cipher.begin(), cipher.end(), '/', '_');
    return cipher;
}

std::optional<std::string> FakeGameServer::Decipher(const std::string& text, const std::string& key,
                                                    const std::string& iv) {
    if (key.size() < 16 || iv.size() < 16) {
        return std::nullopt;
    }
    std::string standard = text;
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    try {
        std::string cipher;
        CryptoPP::StringSource decode(standard, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(cipher)));
        if (cipher.empty() || cipher.size() % 16 != 0) {
            return std::nullopt;
        }
        std::string clear;
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes;
        aes.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), 16,
                         reinterpret_cast<const CryptoPP::byte*>(iv.data()), 16);
        CryptoPP::StringSource source(cipher, true,
                                      new CryptoPP::StreamTransformationFilter(aes, new CryptoPP::StringSink(clear)));
        return clear;
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}

std::string FakeGameServer::Base64(const std::string& bytes) {
    std::string out;
    CryptoPP::StringSource source(bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
    return out;
}

std::string FakeGameServer::Base64Url(const std::string& bytes) {
    std::string out = Base64(bytes);
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

std::string FakeGameServer::DeepNesting(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

} // namespace Velk::Tools
