#pragma once
// The game server API's message format: the endpoint table, the base addresses, the form and JSON
// writing of request parameters, the parameter cipher and the decoding of reply bodies.
//
// Where the server is: the default API base is "https://" + VANTOR_API_HOST + "/" (host or host:port,
// read when the bases are built); with the variable unset or empty there is no server and every request
// fails at once. The game-server base is empty until a reply names one ("data"."GameServer"."url"); only
// the web client sets it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor::Network::Http::WebApi {

// Request parameters and form fields: names to texts.
using ParamMap = std::unordered_map<std::string, std::string>;

constexpr int32_t kEndpointCount = 52;

// Endpoint classes.
enum class EndpointClass { Plain, Test, Enciphered };

// Endpoint indexes used by this module and its callers.
namespace Endpoint {
constexpr int32_t kTest = 2;
constexpr int32_t kEncrypt = 3;
constexpr int32_t kDecrypt = 4;
constexpr int32_t kGetGameServerUrl = 5;
constexpr int32_t kRequestGetData = 6;
constexpr int32_t kUserRegister = 7;
constexpr int32_t kGetSaveDataId = 8;
} // namespace Endpoint

// The 52 endpoint paths by index.
const std::vector<std::u16string>& EndpointTable();
// The class of an endpoint index (Enciphered for every index but 2, 3, 4, 5, 6 and 51).
EndpointClass ClassOf(int32_t index);
bool IsValidEndpoint(int32_t index);

// Builds the default API base from VANTOR_API_HOST and empties the game-server base (start-up).
void BuildBases();
// Sets the default API host directly ("" = no server) and empties the game-server base (tests).
void SetDefaultApiHost(const std::string& host);
const std::u16string& GetDefaultApiBase();
const std::u16string& GetGameServerBase();
void SetGameServerBase(const std::u16string& base);

// The URL of an endpoint: the default API base for endpoint 5, else the game-server base when known,
// else the default API base; then the endpoint's path. Empty when the index is outside the table or the
// base to use is empty.
std::u16string MakeUrl(int32_t index);

// The parameters as a compact JSON object of string members.
std::string MapToJson(const ParamMap& map);
// The form fields as name=value pairs joined by "&"; "&", "+" and "%" in names and values become
// "%26", "%2B" and "%25".
std::string MapToForm(const ParamMap& map);
// The same escaping for one form value.
std::string EscapeFormValue(std::string_view text);

// The parameter cipher: the text unchanged when the key or the IV is empty; else AES-128-CBC with
// PKCS #7 padding under the first 16 bytes of each, base64 with a line feed after every 72 characters
// and one at the end, in the URL-safe alphabet.
std::string AesEncryptBase64Url(const std::string& text, const std::string& key, const std::string& iv);
// The inverse: nothing when the text does not decode to whole blocks or the padding is wrong.
std::optional<std::string> DecryptBase64Url(const std::string& text, const std::string& key, const std::string& iv);
// Base64 decoding that skips characters outside the alphabet.
std::string Base64Decode(const std::string& text);
std::string ToBase64Url(std::string text);
std::string FromBase64Url(std::string text);

// The JSON text of a reply body: clear when it begins with "{" (up to the first NUL), else deciphered
// and cut after its last "}". Nothing when it cannot be read.
std::optional<std::string> DecodeReplyBody(const std::vector<uint8_t>& body, const std::string& key,
                                           const std::string& iv);

// The stored save data id ("" without the save block).
std::string GetSaveDataId();
// The local platform user id as 16 lowercase hexadecimal digits.
std::string GetPlatformUserId();

// A server text made fit for a log line argument: cut to 200 bytes.
std::string LogText(std::string_view text);

// The largest reply body read.
constexpr size_t kMaxReplyBytes = 16u << 20;

} // namespace Vantor::Network::Http::WebApi
