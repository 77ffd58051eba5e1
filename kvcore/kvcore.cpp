// Placeholder translation unit until the first kvcore classes arrive.
namespace kvcore_detail { int placeholder = 0; }
