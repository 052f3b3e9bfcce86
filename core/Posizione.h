#pragma once
// A cell position: row index and column index. The grid's cursor derives from
// it and overrides Set to follow the moves.

class Posizione {
public:
    Posizione() = default;
    Posizione(int row, int column) : row(row), column(column) {}
    Posizione(const Posizione&) = default;
    Posizione& operator=(const Posizione&) = default;
    virtual ~Posizione() = default;

    virtual void Set(int newRow, int newColumn);

    bool operator==(const Posizione& other) const { return row == other.row && column == other.column; }
    bool operator!=(const Posizione& other) const { return !(*this == other); }

    int row = 0;
    int column = 0;
};
