/*
 * Builds each text by recursive descent: objects, values and lines call one another, and every
 * secret or plain marker is noted in the document at the moment it is written. Depth is passed
 * down and cuts off the nesting choices at 3, so generation ends whatever the chooser returns. A
 * second flag tells nested parts that they lie beneath a secret name, where plain markers are no
 * longer expected to survive.
 */
#pragma once
// Generated log texts for the masking property: JSON (secrets as strings with quotes and
// separators, numbers, arrays, objects, escaped names, JSON carried in strings), header lines,
// queries, forms, "Authorization=Bearer" pairs and XML elements, each secret a marker that must
// not reach the output, each plain value a marker that must. `choose(n)` gives 0..n-1.
#include <cstdint>
#include <string>
#include <vector>

namespace orvel::testing {

struct MaskingDocument {
    std::string text;
    std::vector<std::string> secrets;
    std::vector<std::string> kept;
};

template <class Choose>
class MaskingDocumentGenerator {
public:
    // Keeps a reference, so the chooser must outlive the generator.
    explicit MaskingDocumentGenerator(Choose& choose) : m_choose(choose) {}

    // One text in three is a single JSON object; the others have one to five lines with mixed line
    // endings. The marker counter is not reset, so markers stay unique across the documents of one
    // generator.
    MaskingDocument Generate() {
        m_doc = {};
        if (m_choose(3) == 0) {
            m_doc.text = Json(0);
        } else {
            const int lines = 1 + static_cast<int>(m_choose(5));
            for (int k = 0; k < lines; ++k) m_doc.text += Line(0) + (m_choose(2) ? "\r\n" : "\n");
        }
        // The move is explicit because a member is not moved on return by itself. The next call
        // assigns a fresh document first.
        return std::move(m_doc);
    }

private:
    // The remainder keeps the index in range even if the chooser returns too large a number. n
    // must not be 0.
    std::size_t Pick(std::size_t n) { return m_choose(n) % n; }

    // The closing word keeps one marker from being part of another: Zq1Secret does not occur in
    // Zq12Secret, so a plain text search is exact.
    std::string Secret() {
        std::string marker = "Zq" + std::to_string(m_next++) + "Secret";
        m_doc.secrets.push_back(marker);
        return marker;
    }
    // A secret that can stand as a bare JSON number. Adding 100000 keeps the length fixed for the
    // first 900000 markers: counter 3 gives 97531100003.
    std::string SecretDigits() {
        std::string marker = "97531" + std::to_string(100000 + m_next++);
        m_doc.secrets.push_back(marker);
        return marker;
    }
    // Beneath a secret name the whole value may be masked, so the marker is written but not listed
    // as one that must remain.
    std::string Kept(bool under) {
        std::string marker = "Kq" + std::to_string(m_next++) + "Plain";
        if (!under) m_doc.kept.push_back(marker);
        return marker;
    }

    // Escapes just the characters these texts contain. Applied again to nested JSON it adds a
    // level each time: a quote becomes \" and then \\\".
    static std::string JsonQuoted(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            if (c == '\r') {
                out += "\\r";
                continue;
            }
            out += c;
        }
        return out + "\"";
    }

    std::string SecretJsonName() {
        static const char* const names[] = {
            "password", "pass", "Auth", "Authorization", "RefreshToken", "Refresh\\u0054oken", "SessionToken",
            "X-Amz-Security-Token", "email", "birthDate", "dateOfBirth", "cvv", "cardNumber",
            "paymentMethodNonce", "SecretKey", "AccessKeyId", "Credentials", "\\u0070ass"};
        return std::string("\"") + names[Pick(std::size(names))] + "\"";
    }
    std::string SecretTextName() {
        static const char* const names[] = {"password", "pass", "Auth", "Authorization", "refresh_token",
                                            "SessionToken", "X-Amz-Security-Token", "X-Amz-Signature",
                                            "X-Amz-Credential", "email", "birthdate", "api_key", "nonce"};
        return names[Pick(std::size(names))];
    }
    std::string PlainName() {
        static const char* const names[] = {"playerId", "message", "code", "amount", "nickname", "note"};
        return names[Pick(std::size(names))];
    }

    // A secret member's value, whatever its type.
    std::string SecretJsonValue(int depth) {
        // The last three cases nest further and are left out from depth 3 on.
        switch (Pick(depth < 3 ? 9 : 6)) {
            case 0: return JsonQuoted(Secret());
            // The marker follows an escaped quote, a comma and brackets, so masking that stops at
            // the first of these would leave it in the text.
            case 1: return "\"a\\\"b, } ] " + Secret() + "\\\" tail\"";
            case 2: return SecretDigits();
            case 3: return "[\"" + Secret() + "\", " + SecretDigits() + "]";
            // The inner names x and z are harmless; their values are secret because of the name
            // above them.
            case 4: return "{\"x\": \"" + Secret() + "\", \"y\": [1, {\"z\": \"" + Secret() + "\"}]}";
            // The string ends in an escaped backslash, so the quote after it really closes the
            // string. Taking that quote as escaped would run on into the next member.
            case 5: return "\"\\\\" + Secret() + "\\\\\"";
            case 6: return JsonValue(depth + 1, true);
            case 7: return JsonQuoted(Json(depth + 1, true));
            default: return JsonQuoted(Line(depth + 1, true));
        }
    }

    std::string JsonValue(int depth, bool under) {
        switch (Pick(depth < 3 ? 8 : 4)) {
            case 0: return JsonQuoted(Kept(under));
            case 1: return std::to_string(Pick(1000));
            case 2: return Pick(2) ? "true" : "null";
            // Separators inside a plain string must not be taken for structure. This fixed text is
            // not listed in kept, as it is no unique marker.
            case 3: return "\"plain, } ] text\"";
            case 4: {
                std::string out = "[";
                // Gives 0 to 3 elements, so empty arrays occur too.
                const std::size_t n = Pick(4);
                for (std::size_t k = 0; k < n; ++k) out += (k ? ", " : "") + JsonValue(depth + 1, under);
                return out + "]";
            }
            case 5: return Json(depth + 1, under);
            case 6: return JsonQuoted(Json(depth + 1, under));  // JSON carried in a string
            default: return JsonQuoted(Line(depth + 1, under));
        }
    }

    std::string Json(int depth, bool under = false) {
        std::string out = "{";
        // One to four members, so an object is never empty. Names are drawn independently and may
        // repeat.
        const std::size_t n = 1 + Pick(4);
        const char* space = Pick(2) ? " " : "";
        for (std::size_t k = 0; k < n; ++k) {
            if (k) out += std::string(",") + space;
            // Needs no flag, since whatever a secret value nests is already marked as beneath a
            // secret.
            if (Pick(2)) out += SecretJsonName() + ":" + space + SecretJsonValue(depth);
            else out += JsonQuoted(PlainName()) + ":" + space + JsonValue(depth, under);
        }
        return out + "}";
    }

    std::string XmlElement(int depth) {
        static const char* const names[] = {"SessionToken", "AccessKeyId", "SecretAccessKey", "Password", "Email"};
        const std::string name = names[Pick(std::size(names))];
        switch (Pick(3)) {
            case 0: return "<" + name + ">" + Secret() + "</" + name + ">";
            case 1:
                // The expiration counts as secret too, because it stands inside Credentials.
                return "<Credentials><AccessKeyId>" + Secret() + "</AccessKeyId><Expiration>" + Secret() +
                       "</Expiration></Credentials>";
            default: return "<Login user=\"ana\" password=\"" + Secret() + "\"/>";
        }
    }

    // One line of plain text holding a secret (and sometimes a plain value after it).
    std::string Line(int depth, bool under = false) {
        switch (Pick(depth < 3 ? 9 : 7)) {
            case 0: return SecretTextName() + ": " + Secret();
            case 1: return "Authorization: Bearer " + Secret();
            case 2:
                // Two secrets in one header value, so masking only the first part is not enough.
                return "Authorization: AWS4-HMAC-SHA256 Credential=" + Secret() + "/2024, Signature=" + Secret();
            // The secret ends at the ampersand and a plain marker follows, which catches masking
            // that takes too much as well as too little.
            case 3: return "https://h/p?a=1&" + SecretTextName() + "=" + Secret() + "&b=" + Kept(under);
            case 4: return "user=ana&" + SecretTextName() + "=" + Secret() + "&next=" + Kept(under);
            case 5: return "Authorization=Bearer " + Secret();
            case 6: return "Data " + XmlElement(depth) + " note=" + Kept(under);
            case 7: return "Body: " + Json(depth + 1, under);
            default: return "Error Full Data = " + Json(depth + 1, under);
        }
    }

    Choose& m_choose;
    MaskingDocument m_doc;
    // Shared by all three marker makers, so no number is used twice.
    std::uint32_t m_next = 0;
};

// Makes a new generator per call, so marker numbers start again at 0 in each document.
template <class Choose>
MaskingDocument GenerateMaskingDocument(Choose& choose) {
    return MaskingDocumentGenerator<Choose>(choose).Generate();
}

}  // namespace orvel::testing
