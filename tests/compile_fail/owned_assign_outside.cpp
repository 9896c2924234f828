// expect: only Owner writes an Owned<Owner, T>
#include <string>

#include <property/notifying_gs.hpp>
#include <property/owned.hpp>

class Document {
public:
    property::Owned<Document, std::string, property::NotifyingGS<std::string>> title;
};

void rename(Document& document) {
    document.title = std::string("mine");
}
