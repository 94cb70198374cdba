import './styles/index.css';
import { render } from 'preact';
import { Root } from './Root';

render(<Root />, document.getElementById('app')!);
