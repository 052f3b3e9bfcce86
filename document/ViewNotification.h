#pragma once
// The codes a table, its document and the undo history send to the views of
// a unit (ViewList) and to the data windows of a document (WindowList).

enum ViewNotification {
    kNotifyCell = 1,          // row, column
    kNotifyRowsInserted = 4,  // first row, number of rows
    kNotifyRowState = 5,      // row, 0
    kNotifyRowsDeleted = 7,   // first row, number of rows less one
    kNotifyViewsRestored = 9, // 0, 0
    kNotifyWholeTable = 10,   // 0, 0
    kNotifyDocumentEdit = 31, // after every committed edit of the document
};

enum WindowNotification {
    kWindowCaption = 100,
    kWindowDerivedTable = 104,
};
