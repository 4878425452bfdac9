#ifndef YEMRADIALOGSRESOURCES_H
#define YEMRADIALOGSRESOURCES_H

// Registers the pictures of the common dialogs (":/YemraDialogs/icons/") on
// the first call. They stay registered for the life of the process: releasing
// them would take them from every other user in the process as well.
void ensureYemraDialogsResources();

#endif
