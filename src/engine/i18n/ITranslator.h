#pragma once

#include <string_view>

namespace rf {

// Looks texts up in the catalogue of the language in use. The English text
// is the key: an untranslated text, or no catalogue, gives it back
// unchanged. `context` may be null. The returned texts live as long as the
// catalogue of their language.
class ITranslator {
public:
    virtual ~ITranslator() = default;
    virtual const char* Translate(const char* context, const char* text) = 0;
    virtual const char* TranslatePlural(const char* context, const char* one, const char* many, unsigned long n) = 0;
    // Puts the catalogue of `language` ("de", "pt_BR", "en") in use; false
    // when it cannot, and the language in use stays.
    virtual bool UseLanguage(std::string_view language) = 0;
};

}  // namespace rf
