object Root: TReaderRoot
  // a comment
  Left = $1F
  Top = -8
  Width = +300
  Tag = 2.5e-1
  Caption = 'it''s'#9'x' +
    ' joined'#233
  Color = clBtnFace
  Anchors = []
  BorderIcons = [biSystemMenu, biMinimize]
  Font.Style = [fsBold, fsItalic]
  Font.Charset = DEFAULT_CHARSET
  Visible = True
  OnClose = Closing
  object Memo1: TMemo
    Lines.Strings = (
      'one'
      ('nested' ())
      2)
  end
  object Image1: TBoardImage
    Picture.Data = {
      0A544A504547496D616765FFD8FFD9}
  end
end
