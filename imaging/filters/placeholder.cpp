namespace kvfilters_detail { int placeholder = 0; }
