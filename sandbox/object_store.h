#pragma once
// Bytes kept per key, with the content type and "x-amz-acl" they were put with. Serves the
// object store (PUT, GET, HEAD) and the content host (GET, HEAD of seeded files). Thread-safe.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

struct StoredObject {
    std::string body;
    std::string contentType;
    std::string acl;  // "x-amz-acl" as received; "" when none was sent
};

class ObjectStore {
public:
    // Keys are paths without the leading '/', percent-decoded ("games/1/conf/beta/config.json").
    void Put(std::string key, StoredObject object);
    void Put(std::string key, std::string body, std::string contentType);
    std::optional<StoredObject> Get(const std::string& key) const;
    bool Remove(const std::string& key);
    std::vector<std::string> Keys() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::string, StoredObject, std::less<>> m_objects;
};

// Content type by file extension, for seeding from files.
std::string ContentTypeFor(std::string_view path);

// Puts every regular file below `folder` under its relative path ("a/b.json"); the number put,
// or nullopt when the folder cannot be read.
std::optional<std::size_t> PutFolder(ObjectStore& store, const std::filesystem::path& folder);

struct Request;
struct Response;
// The hosts' own answers for paths no route claims: the object store keeps what is PUT and
// serves it to GET and HEAD; the content host only serves.
Response AnswerObjectStore(ObjectStore& store, const Request& request);
Response AnswerContentHost(const ObjectStore& files, const Request& request);
// A GET or HEAD of an object put "public-read": served without a signature (the replay players).
bool IsPublicRead(const ObjectStore& store, const Request& request);

}  // namespace sandbox
