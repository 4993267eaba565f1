#pragma once

#include <string>
#include <vector>

// The small XML parts that tie a workbook file together, each written in document order:
// [Content_Types].xml, _rels/.rels, docProps/app.xml, docProps/core.xml, xl/workbook.xml and
// xl/_rels/workbook.xml.rels. Worksheet N is xl/worksheets/sheetN.xml.
class SheetWriterPackageParts {
public:
    static std::string ContentTypes(std::size_t sheetCount);
    static std::string RootRelationships();
    static std::string AppProperties(const std::vector<std::string>& sheetNames);
    // `created` as "yyyy-MM-ddTHH:mm:ssZ".
    static std::string CoreProperties(const std::string& created);
    static std::string Workbook(const std::vector<std::string>& sheetNames);
    static std::string WorkbookRelationships(std::size_t sheetCount);

    static std::string SheetPartName(std::size_t index); // "xl/worksheets/sheet1.xml" for 0
};
