// Keeps the library non-empty until the first classes land.
namespace obrinth { int placeholder = 0; }
