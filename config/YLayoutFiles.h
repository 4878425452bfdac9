#ifndef YLAYOUTFILES_H
#define YLAYOUTFILES_H

#include <QString>

// Where the files a layout names are found. A relative name that exists
// from the working folder is taken from there, as it always was; otherwise
// it is looked up beside the layout file, so that a layout and its pictures,
// texts and videos can be moved together and started from anywhere.
class YLayoutFiles
{
public:
    // The layout file whose folder relative names fall back to; empty for none.
    static void setLayoutFile(const QString &path);

    // The name to open for a file name of the layout: URLs, absolute names,
    // names found from the working folder and names found nowhere stay as
    // they are.
    static QString locate(const QString &name);

    // The name to store for a file chosen by its path: a file in the layout's
    // folder or below is named relative to that folder, unless that name
    // would find another file from the working folder. Anything else stays
    // as it is.
    static QString relative(const QString &path);

private:
    YLayoutFiles() = delete;
};

#endif
