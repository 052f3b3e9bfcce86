#pragma once
// Parameter rows: rows addressed by four text keys in fixed columns, with
// their value in a fifth. Options records put further values in the same row
// under their own column numbers.

class ContCampo;

inline constexpr int kParamKey1Column = 32010;
inline constexpr int kParamKey2Column = 32011;
inline constexpr int kParamKey3Column = 32012;
inline constexpr int kParamKey4Column = 32013;
inline constexpr int kParamValueColumn = 32020;

// Removes the four key columns from a bag.
void ClearParamKeys(ContCampo& bag);
