/*
 * Describes in a fixed table which sections, elements, attributes and methods the configuration
 * knows, and looks names up in it without regard to case. Small builder functions put the schemas
 * together from the inside out, and SectionSchema makes the whole table on its first call. The
 * table is constant from then on, so pointers into it stay valid; elements rely on this when they
 * hold references to schemas and compare them by address.
 */
#include "tests/app_host_server/app_host_schema.h"

#include <windows.h>

#include <map>

namespace qex::app_host_server {
namespace {

// Leaves `required` and `key` false; Required and Key set them on the finished attribute.
AttributeSchema Typed(const wchar_t* name, ValueType type, const wchar_t* default_value,
                      std::vector<std::pair<std::wstring, uint32_t>> names = {}) {
  AttributeSchema attribute;
  attribute.name = name;
  attribute.type = type;
  attribute.default_value = default_value;
  attribute.names = std::move(names);
  return attribute;
}
AttributeSchema Text(const wchar_t* name, const wchar_t* default_value = L"") {
  return Typed(name, ValueType::kString, default_value);
}
AttributeSchema Truth(const wchar_t* name, bool default_value) {
  return Typed(name, ValueType::kBool, default_value ? L"true" : L"false");
}
AttributeSchema Number(const wchar_t* name, const wchar_t* default_value) {
  return Typed(name, ValueType::kUint, default_value);
}
AttributeSchema Required(AttributeSchema attribute) {
  attribute.required = true;
  return attribute;
}
// A key is required as well, so AddEntry compares keys only once each part of them has been set.
AttributeSchema Key(const wchar_t* name) {
  AttributeSchema attribute = Required(Text(name));
  attribute.key = true;
  return attribute;
}

// `entry` takes one schema at most, since Entry() answers just the first. The methods start empty.
ElementSchema Element(const wchar_t* name, std::vector<AttributeSchema> attributes,
                      std::vector<ElementSchema> children = {},
                      std::vector<ElementSchema> entry = {}) {
  return {name, std::move(attributes), std::move(children), std::move(entry), {}};
}

ElementSchema Sites() {
  // Both attributes form the key: http on "*:80:" and http on "*:8080:" can stand side by side,
  // and only the same pair again is refused.
  const ElementSchema binding = Element(L"binding", {Key(L"protocol"), Key(L"bindingInformation")});
  const ElementSchema virtual_directory =
      Element(L"virtualDirectory", {Key(L"path"), Required(Text(L"physicalPath"))});
  const ElementSchema application =
      Element(L"application", {Key(L"path"), Text(L"applicationPool")}, {}, {virtual_directory});
  ElementSchema site =
      Element(L"site",
              {Key(L"name"), Required(Number(L"id", L"0")), Truth(L"serverAutoStart", true),
               // What the server's runtime answers: a site runs only once Start was called.
               Typed(L"state", ValueType::kEnum, L"Stopped",
                     {{L"Starting", 0},
                      {L"Started", 1},
                      {L"Stopping", 2},
                      {L"Stopped", 3},
                      {L"Unknown", 4}})},
              {Element(L"bindings", {}, {}, {binding}),
               Element(L"limits", {Number(L"maxBandwidth", L"4294967295"),
                                   Number(L"maxConnections", L"4294967295"),
                                   Typed(L"connectionTimeout", ValueType::kTimeSpan, L"00:02:00")}),
               Element(L"logFile", {Truth(L"enabled", true)})},
              {application});
  // Must come before the next line, which copies `site` into the schema of the collection; methods
  // added later would be missing there.
  site.methods = {L"Start", L"Stop"};
  return Element(L"sites", {}, {}, {site});
}

// The keys are full section names, since lookups compare the whole text. Those that begin with
// "system.applicationHost/" can be asked for at the root path only, the others at a site or folder
// too.
std::map<std::wstring, ElementSchema> MakeSections() {
  std::map<std::wstring, ElementSchema> sections;
  const std::wstring authentication = L"system.webServer/security/authentication/";
  sections[L"system.applicationHost/sites"] = Sites();
  sections[L"system.applicationHost/applicationPools"] =
      Element(L"applicationPools", {}, {}, {Element(L"add", {Key(L"name")})});
  sections[L"system.webServer/httpProtocol"] =
      Element(L"httpProtocol", {Truth(L"allowKeepAlive", true)});
  sections[L"system.webServer/security/isapiCgiRestriction"] =
      Element(L"isapiCgiRestriction",
              {Truth(L"notListedIsapisAllowed", false), Truth(L"notListedCgisAllowed", false)}, {},
              {Element(L"add", {Key(L"path"), Truth(L"allowed", false)})});
  // Each number but that of None is a single bit, so flags combine by adding: Read and Script give
  // 513. The default is the name and not the number, as the file writes it.
  sections[L"system.webServer/handlers"] =
      Element(L"handlers", {Typed(L"accessPolicy", ValueType::kFlags, L"Read",
                                  {{L"None", 0},
                                   {L"Read", 1},
                                   {L"Write", 2},
                                   {L"Execute", 4},
                                   {L"Source", 16},
                                   {L"Script", 512},
                                   {L"NoRemoteWrite", 1024},
                                   {L"NoRemoteRead", 4096},
                                   {L"NoRemoteExecute", 8192},
                                   {L"NoRemoteScript", 16384}})});
  sections[L"system.webServer/directoryBrowse"] =
      Element(L"directoryBrowse", {Truth(L"enabled", false)});
  sections[L"system.webServer/httpLogging"] = Element(L"httpLogging", {Truth(L"dontLog", false)});
  // The collection belongs to the child `files`, not to the section, so an entry's steps are
  // "files" and then "add[0]".
  sections[L"system.webServer/defaultDocument"] =
      Element(L"defaultDocument", {Truth(L"enabled", true)},
              {Element(L"files", {}, {}, {Element(L"add", {Key(L"value")})})});
  // Only the extension is a key: a second entry for the same extension is refused even if its type
  // differs.
  sections[L"system.webServer/staticContent"] =
      Element(L"staticContent", {Truth(L"enableDocFooter", false), Text(L"defaultDocFooter")}, {},
              {Element(L"mimeMap", {Key(L"fileExtension"), Required(Text(L"mimeType"))})});
  sections[authentication + L"anonymousAuthentication"] =
      Element(L"anonymousAuthentication", {Truth(L"enabled", true), Text(L"userName", L"IUSR")});
  sections[authentication + L"windowsAuthentication"] =
      Element(L"windowsAuthentication", {Truth(L"enabled", false)});
  sections[authentication + L"basicAuthentication"] =
      Element(L"basicAuthentication", {Truth(L"enabled", false)});
  return sections;
}

}  // namespace

// An ordinal comparison, so the answer does not depend on the user's locale. A failed call returns
// 0 and counts as different.
bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The answer points into `attributes` and is valid only while this schema lives unchanged.
const AttributeSchema* ElementSchema::Attribute(const std::wstring& attribute) const {
  for (const AttributeSchema& schema : attributes) {
    if (SameText(schema.name, attribute)) return &schema;
  }
  return nullptr;
}

const ElementSchema* ElementSchema::Child(const std::wstring& child) const {
  for (const ElementSchema& schema : children) {
    if (SameText(schema.name, child)) return &schema;
  }
  return nullptr;
}

const ElementSchema* SectionSchema(const std::wstring& section) {
  static const std::map<std::wstring, ElementSchema> sections = MakeSections();
  // A walk instead of find, because the map orders names with regard to case while callers may ask
  // in any case.
  for (const auto& [name, schema] : sections) {
    if (SameText(name, section)) return &schema;
  }
  return nullptr;
}

bool ServerOnlySection(const std::wstring& section) {
  const std::wstring prefix = L"system.applicationHost/";
  // For a name shorter than the prefix, substr takes what there is, and the comparison fails
  // without a throw.
  return SameText(section.substr(0, prefix.size()), prefix);
}

}  // namespace qex::app_host_server
