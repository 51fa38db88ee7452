namespace zelmora { int placeholder = 0; }
