/*
 * Builds the fixed XML parts of the workbook package, each as a whole document, through
 * SheetWriterXml. ContentTypes declares every part's type, RootRelationships points from the
 * package to the workbook and the two property parts, and WorkbookRelationships points from the
 * workbook to its sheets and styles. The parts refer to one another by name and by relationship
 * id, so the sheet count given to ContentTypes and WorkbookRelationships must match the list given
 * to Workbook and AppProperties. A sheet's part name comes from SheetPartName in every place that
 * lists it.
 */
#include "components/sheetwriter/SheetWriterPackageParts.h"

#include "components/sheetwriter/SheetWriterXml.h"

namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kOfficeRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kDocumentTypes = "application/vnd.openxmlformats-officedocument.";

// A relationship type URI under the office-document namespace, such as
// ".../relationships/worksheet".
std::string RelationshipType(const std::string& kind) {
    return std::string(kOfficeRelationships) + "/" + kind;
}

} // namespace

// Zero-based index to one-based file name: index 0 gives "xl/worksheets/sheet1.xml".
std::string SheetWriterPackageParts::SheetPartName(std::size_t index) {
    return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string SheetWriterPackageParts::ContentTypes(std::size_t sheetCount) {
    SheetWriterXml xml;
    xml.Declaration();
    // Defaults give types by extension; each Override below names one part, with a leading slash,
    // since part names are absolute in this listing.
    xml.Start("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
    xml.Empty("Default",
              {{"Extension", "rels"},
               {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
    xml.Empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
    const auto override = [&xml](const std::string& part, const std::string& type) {
        xml.Empty("Override", {{"PartName", "/" + part}, {"ContentType", type}});
    };
    override("docProps/app.xml", kDocumentTypes + "extended-properties+xml");
    override("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    override("xl/workbook.xml", kDocumentTypes + "spreadsheetml.sheet.main+xml");
    // One override per sheet, named as SheetPartName names the files written to the package.
    for (std::size_t i = 0; i < sheetCount; ++i)
        override(SheetPartName(i), kDocumentTypes + "spreadsheetml.worksheet+xml");
    override("xl/styles.xml", kDocumentTypes + "spreadsheetml.styles+xml");
    xml.End("Types");
    return xml.Text();
}

std::string SheetWriterPackageParts::RootRelationships() {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("Relationships", {{"xmlns", kPackageRelationships}});
    // Targets here are relative to the package root; these ids are separate from those in the
    // workbook's own relationships.
    xml.Empty("Relationship", {{"Id", "rId1"},
                               {"Type", RelationshipType("officeDocument")},
                               {"Target", "xl/workbook.xml"}});
    xml.Empty("Relationship",
              {{"Id", "rId2"},
               {"Type", std::string(kPackageRelationships) + "/metadata/core-properties"},
               {"Target", "docProps/core.xml"}});
    xml.Empty("Relationship", {{"Id", "rId3"},
                               {"Type", RelationshipType("extended-properties")},
                               {"Target", "docProps/app.xml"}});
    xml.End("Relationships");
    return xml.Text();
}

std::string SheetWriterPackageParts::AppProperties(const std::vector<std::string>& sheetNames) {
    // One count serves both the heading's sheet total and the size of the names vector, so the two
    // agree with the names listed.
    const std::string count = std::to_string(sheetNames.size());
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start(
        "Properties",
        {{"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
         {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}});
    // The heading pairs pair the label "Worksheets" with the number of sheets, and TitlesOfParts
    // lists their names in order.
    xml.Element("Application", "Brevant Varozora");
    xml.Element("DocSecurity", "0");
    xml.Element("ScaleCrop", "false");
    xml.Start("HeadingPairs");
    xml.Start("vt:vector", {{"size", "2"}, {"baseType", "variant"}});
    xml.Start("vt:variant");
    xml.Element("vt:lpstr", "Worksheets");
    xml.End("vt:variant");
    xml.Start("vt:variant");
    xml.Element("vt:i4", count);
    xml.End("vt:variant");
    xml.End("vt:vector");
    xml.End("HeadingPairs");
    xml.Start("TitlesOfParts");
    xml.Start("vt:vector", {{"size", count}, {"baseType", "lpstr"}});
    for (const std::string& name : sheetNames)
        xml.Element("vt:lpstr", name);
    xml.End("vt:vector");
    xml.End("TitlesOfParts");
    xml.Element("LinksUpToDate", "false");
    xml.Element("SharedDoc", "false");
    xml.Element("HyperlinksChanged", "false");
    xml.End("Properties");
    return xml.Text();
}

std::string SheetWriterPackageParts::CoreProperties(const std::string& created) {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start(
        "cp:coreProperties",
        {{"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
         {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
         {"xmlns:dcterms", "http://purl.org/dc/terms/"},
         {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
         {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}});
    // The same text serves as both created and modified, typed as a W3CDTF date-time.
    xml.Element("dcterms:created", created, {{"xsi:type", "dcterms:W3CDTF"}});
    xml.Element("dcterms:modified", created, {{"xsi:type", "dcterms:W3CDTF"}});
    xml.End("cp:coreProperties");
    return xml.Text();
}

std::string SheetWriterPackageParts::Workbook(const std::vector<std::string>& sheetNames) {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("workbook", {{"xmlns", kMain}, {"xmlns:r", kOfficeRelationships}});
    xml.Empty("workbookPr");
    xml.Start("bookViews");
    // The first sheet is the one shown on opening.
    xml.Empty("workbookView", {{"activeTab", "0"}});
    xml.End("bookViews");
    xml.Start("sheets");
    // Sheet i gets sheetId i + 1 and relationship rId(i + 1); those ids must be the ones
    // WorkbookRelationships gives the same sheet.
    for (std::size_t i = 0; i < sheetNames.size(); ++i)
        xml.Empty("sheet", {{"name", sheetNames[i]},
                            {"sheetId", std::to_string(i + 1)},
                            {"r:id", "rId" + std::to_string(i + 1)}});
    xml.End("sheets");
    xml.End("workbook");
    return xml.Text();
}

std::string SheetWriterPackageParts::WorkbookRelationships(std::size_t sheetCount) {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("Relationships", {{"xmlns", kPackageRelationships}});
    // Worksheets take rId1 to rIdN, as the workbook part refers to them.
    for (std::size_t i = 0; i < sheetCount; ++i)
        xml.Empty("Relationship",
                  {{"Id", "rId" + std::to_string(i + 1)},
                   {"Type", RelationshipType("worksheet")},
                   {"Target", "worksheets/sheet" + std::to_string(i + 1) + ".xml"}});
    // Styles take the first id after the sheets: with three sheets, rId1 to rId3 are the sheets
    // and rId4 is styles.xml. Targets here are relative to the xl folder.
    xml.Empty("Relationship", {{"Id", "rId" + std::to_string(sheetCount + 1)},
                               {"Type", RelationshipType("styles")},
                               {"Target", "styles.xml"}});
    xml.End("Relationships");
    return xml.Text();
}
