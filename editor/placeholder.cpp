namespace editor_detail { int placeholder = 0; }
