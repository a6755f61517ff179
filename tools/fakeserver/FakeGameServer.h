#pragma once
// A fake game server for tests and benchmarks: listens on 127.0.0.1 on a free port, plain or over TLS,
// and answers the game server API's message format (form body with "param=" and a JSON parameter
// block, enciphered with the session key once the server has handed one out; JSON envelopes as
// replies, enciphered for enciphered endpoints once a key was issued). It decodes the form, the
// base64 and the cipher on its own (Crypto++ directly), so that a fault on one side cannot hide on
// both. Each request is recorded with its path, headers, form fields and parameter map.
//
// TLS: a key and a self-signed certificate for 127.0.0.1 are made at start and written as PEM into
// the folder given; TrustedRootsFile names the file a client should trust. The server can instead
// present a certificate the client does not trust, or one made out for another address.
//
// Replies are the defaults below unless a scripted reply is queued (Script); each request takes the
// next scripted reply. Defaults by path (after the optional game-server prefix "game/"):
//   "url/get/game/server"   "data"."GameServer"."url" = the server's own base + "game/"
//   "request/get/data"      a new random key, IV and request id ("key", "iv", "request_id")
//   "user/register", "user/get/save_data_id"   "data"."SaveDataId"."save_data_id" = SaveDataId()
//   anything else           "result" "true", "server_time" and an empty "data"
// Requests run one at a time, in the order they arrive.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

// One request as the server read it.
struct FakeServerRequest {
    std::string method;
    std::string path;                           // as sent, with the leading "/"
    std::string endpoint;                       // path without "/" and the "game/" prefix
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    std::map<std::string, std::string> form;    // decoded form fields, "param" included
    bool paramEnciphered = false;               // "param" was not clear JSON
    bool paramReadable = false;                 // "param" decoded to a JSON object of strings
    std::map<std::string, std::string> params;  // the decoded parameter map
};

// A scripted reply.
struct FakeServerReply {
    enum class Cipher { Auto, Clear, Enciphered };

    int status = 200;
    // Exact body bytes (no envelope, no cipher).
    std::optional<std::string> rawBody;
    // JSON text of the envelope, in place of the default one for the path.
    std::optional<std::string> envelope;
    // Members added to (or replacing in) the default envelope, as JSON texts by name: {"error", "\"X\""}.
    std::map<std::string, std::string> members;
    // Auto: enciphered for enciphered endpoints once a key was issued.
    Cipher cipher = Cipher::Auto;
    // Session values handed out with this reply (members "key", "iv", "request_id"); the server uses
    // them from the next request on. Raw key and IV bytes.
    std::optional<std::string> issueKey;
    std::optional<std::string> issueIv;
    std::optional<std::string> issueRequestId;
    // Waits and faults.
    int delayBeforeHeadersMs = 0;
    int delayMidBodyMs = 0;
    bool closeBeforeStatus = false;
    bool closeMidBody = false;
};

class FakeGameServer {
public:
    enum class Security { Plain, Tls, UntrustedCertificate, OtherAddressCertificate };

    // Starts listening; folder receives the PEM files (it must exist). Throws std::runtime_error when
    // the socket or the certificate cannot be made.
    FakeGameServer(Security security, const std::filesystem::path& folder);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    uint16_t Port() const;
    // "https://127.0.0.1:<port>/" (or http for Plain).
    std::string BaseUrl() const;
    // "127.0.0.1:<port>".
    std::string HostAndPort() const;
    // The base the server hands out for endpoint 5: BaseUrl() + "game/".
    std::string GameServerUrl() const;
    // The PEM file a client should trust (empty for Plain).
    std::string TrustedRootsFile() const;

    // Queues a reply for a later request.
    void Script(FakeServerReply reply);
    // Answers "REQUEST_ID_IS_INVALID" to an enciphered request whose "request_id" is not the current id.
    void SetRequireRequestId(bool require);
    // The session values the server uses now (raw key and IV; empty key: none issued).
    void SetSession(const std::string& key, const std::string& iv, const std::string& requestId);
    std::string Key() const;
    std::string Iv() const;
    std::string RequestId() const;
    void SetSaveDataId(const std::string& id);
    std::string SaveDataId() const;
    void SetServerTime(int64_t time);

    std::vector<FakeServerRequest> Requests() const;
    size_t RequestCount() const;
    // Connections accepted (with a finished TLS handshake, for TLS).
    size_t ConnectionCount() const;

    // The cipher of the format: AES-128-CBC with PKCS #7, base64 with a line feed after every 72
    // characters and at the end, "+" and "/" turned into "-" and "_".
    static std::string Encipher(const std::string& text, const std::string& key, const std::string& iv);
    // Its inverse; nothing when the text does not decode or decipher.
    static std::optional<std::string> Decipher(const std::string& text, const std::string& key, const std::string& iv);
    // Plain base64 of bytes, without line breaks, and URL-safe base64 (for "key" and "iv").
    static std::string Base64(const std::string& bytes);
    static std::string Base64Url(const std::string& bytes);
    // A JSON text nested depth arrays deep.
    static std::string DeepNesting(int depth);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Velk::Tools
