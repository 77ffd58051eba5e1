namespace kvimaging_detail { int placeholder = 0; }
